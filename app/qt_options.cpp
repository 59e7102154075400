#include "app/qt_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <array>

namespace app {

namespace {

struct QtOption {
    const char *name;
    bool takesValue;
};

// Those Qt 6 takes, with one dash or two; a value follows as the next
// argument (or after '=' for -style, -stylesheet and -qmljsdebugger).
constexpr std::array kQtOptions{
    // QGuiApplication
    QtOption{"platform", true}, QtOption{"platformpluginpath", true}, QtOption{"platformtheme", true},
    QtOption{"plugin", true}, QtOption{"qwindowgeometry", true}, QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true}, QtOption{"session", true}, QtOption{"reverse", false},
    QtOption{"testability", false},
    // QApplication and the QML debugger
    QtOption{"style", true}, QtOption{"stylesheet", true}, QtOption{"widgetcount", false},
    QtOption{"qmljsdebugger", true},
    // the X11 platform (QGuiApplication takes -geometry, -title and -icon there)
    QtOption{"display", true}, QtOption{"name", true}, QtOption{"visual", true}, QtOption{"nograb", false},
    QtOption{"dograb", false}, QtOption{"geometry", true}, QtOption{"title", true}, QtOption{"icon", true},
};

} // namespace

void addQtOptions(QCommandLineParser &parser)
{
    for (const QtOption &option : kQtOptions) {
        QCommandLineOption qtOption(QString::fromLatin1(option.name), QString(),
                                    option.takesValue ? QStringLiteral("value") : QString());
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
}

} // namespace app
