#include "app/platform/desktop.h"

#include "app/platform/generic_desktop.h"
#ifdef POMURU_HAVE_X11
#include "app/platform/x11_desktop.h"
#endif

namespace app::platform {

Desktop &desktop()
{
    // Asked each time: the answer follows the platform Qt chose, which is
    // known only once the application exists.
#ifdef POMURU_HAVE_X11
    static X11Desktop x11;
    if (X11Desktop::available())
        return x11;
#endif
    static GenericDesktop generic;
    return generic;
}

} // namespace app::platform
