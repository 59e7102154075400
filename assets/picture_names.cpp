/*
 * Registers the embedded pictures; Q_INIT_RESOURCE must stand outside any namespace, hence
 * initPictures().
 */
#include "assets/picture_names.h"

#include <QtGlobal>

static void initPictures()
{
    Q_INIT_RESOURCE(pictures);
}

void pictures::ensureLoaded()
{
    initPictures();
}
