#pragma once

class QApplication;

namespace app {

// What the game needs of the application before its first window: its
// pictures, its fonts, its style and palette, and the end of the program
// left to the game's own window count.
void setUpApplication(QApplication &application);

} // namespace app
