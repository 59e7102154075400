/*
 * Gives the game's widgets the roles, descriptions and values that a screen reader asks for. A
 * role is kept in a tag object made a child of its widget; a factory registered with Qt finds the
 * tag and builds the matching interface. Tagging therefore registers the factory, adds the tag and
 * then drops any interface made earlier, in that order. Gauges also announce their changes
 * themselves, at a limited rate.
 */
#include "app/windows/accessibility.h"

#include "app/windows/accessible_table.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMenuBar>

#include <chrono>

namespace app {

namespace {

// The role (and the description) given to a widget: a child of it, so it
// lives as long as the widget and the factory finds it there.
class RoleTag : public QObject {
public:
    RoleTag(QWidget *widget, QAccessible::Role role, std::function<QString()> describe)
        : QObject(widget), role(role), describe(std::move(describe))
    {
    }
    const QAccessible::Role role;
    const std::function<QString()> describe;
};

// RoleTag has no Q_OBJECT macro, so dynamic_cast tells it apart, not qobject_cast. The first tag
// among the direct children wins: tagging a widget again does not change its role.
RoleTag *roleTag(QObject *object)
{
    for (QObject *child : object->children())
        if (auto *tag = dynamic_cast<RoleTag *>(child))
            return tag;
    return nullptr;
}

class TaggedWidget : public QAccessibleWidget {
public:
    TaggedWidget(QWidget *widget, const RoleTag &tag) : QAccessibleWidget(widget, tag.role), describe(tag.describe) {}

    QString text(QAccessible::Text t) const override
    {
        // A tag without a description function leaves the answer to Qt.
        if (t == QAccessible::Description && describe)
            return describe();
        return QAccessibleWidget::text(t);
    }

private:
    std::function<QString()> describe;
};

class GaugeInterface : public TaggedWidget, public QAccessibleValueInterface {
public:
    GaugeInterface(GaugeMeter *meter, const RoleTag &tag) : TaggedWidget(meter, tag) {}

    // Qt reaches the value interface through this call, not by C++ inheritance. The result is a
    // bare void pointer, so the cast to the exact base must come first: that base lies at another
    // address than the object's start.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return TaggedWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(meter()->value());
        return TaggedWidget::text(t);
    }

    QVariant currentValue() const override { return meter()->value(); }
    void setCurrentValue(const QVariant &) override {} // the game fills it, not the player
    QVariant maximumValue() const override { return meter()->maximum(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 0; }

private:
    GaugeMeter *meter() const { return static_cast<GaugeMeter *>(widget()); }
};

// Returning null leaves the object to Qt's other factories and its own interfaces. Table parts are
// asked for before tags, so they take precedence when a widget could be both.
QAccessibleInterface *gameInterface(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (QAccessibleInterface *part = tablePartInterface(widget))
        return part;
    const RoleTag *tag = roleTag(widget);
    if (!tag)
        return nullptr;
    if (auto *meter = qobject_cast<GaugeMeter *>(widget))
        return new GaugeInterface(meter, *tag); // Qt's accessibility owns its interfaces
    return new TaggedWidget(widget, *tag);
}

// The static's initialiser runs on the first call only, so the factory is registered once however
// many widgets are tagged.
void installOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(gameInterface);
        return true;
    }();
    (void)installed;
}

// An interface Qt made for `widget` before it was tagged (its title or name
// set while a reader listened) goes: the next one asked for is the game's.
void forgetEarlierInterface(QWidget *widget)
{
    // The query makes an interface if there is none yet, and deleting it by id clears it from Qt's
    // cache. The tag must already be in place, or the next query could bring back an untagged one.
    if (QAccessible::isActive())
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
}

} // namespace

void setAccessibleRole(QWidget *widget, QAccessible::Role role, std::function<QString()> describe)
{
    installOnce();
    new RoleTag(widget, role, std::move(describe)); // owned by the widget
    forgetEarlierInterface(widget);
}

void setAccessibleTable(QWidget *table, QStringList columnNames)
{
    installOnce();
    new TableTag(table, std::move(columnNames)); // owned by the table
    forgetEarlierInterface(table);
}

void nameDialogParts(QWidget *dialog)
{
    // The search covers nested children but only those that exist now, so call this once the
    // dialog is built.
    for (auto *row : dialog->findChildren<QDialogButtonBox *>())
        row->setAccessibleName(QCoreApplication::translate("app::accessibility", "ボタン"));
    for (auto *bar : dialog->findChildren<QMenuBar *>())
        bar->setAccessibleName(QCoreApplication::translate("app::accessibility", "メニュー"));
}

StandIn::StandIn(QWidget *parent, QAccessible::Role role, const QRect &geometry, const QString &name)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(geometry);
    // The role comes before the name: setting a name while a reader listens can make Qt create the
    // interface, which then already finds the tag.
    setAccessibleRole(this, role);
    setAccessibleName(name);
}

GaugeMeter::GaugeMeter(QWidget *parent, const QRect &geometry, const QString &name, int maximum, int readyFrom)
    : StandIn(parent, QAccessible::ProgressBar, geometry, name), top(maximum), readyFrom(readyFrom)
{
}

// Tells a listening reader of a change, but at most about four times a second, unless the gauge
// becomes ready or empties. A change held back is not queued for later.
void GaugeMeter::setValue(int value)
{
    if (value == current)
        return;
    // Must be worked out before the old value is overwritten. With readyFrom at 80, going from 79
    // to 80 counts, while 80 to 81 does not.
    const bool becameReady = value >= readyFrom && current < readyFrom;
    current = value;
    if (!QAccessible::isActive())
        return; // no reader: nothing to tell
    using namespace std::chrono_literals;
    constexpr auto kQuietMs = std::chrono::milliseconds(250ms).count();
    // The timer is invalid until the first announcement, which therefore always goes out.
    if (!becameReady && value != 0 && lastTold.isValid() && lastTold.elapsed() < kQuietMs)
        return;
    // Restarted only when something is told, so a steady stream of small changes cannot put off
    // the next announcement for ever.
    lastTold.start();
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}

} // namespace app
