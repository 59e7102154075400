# Most of the time a build spends on a small Qt source goes to reading the
# same Qt headers again. These targets read them once, precompiled.
#
# pomuru_precompile_widgets(TARGET): the Qt Widgets headers the game's
#   windows use, precompiled for TARGET alone: worth it for a target of
#   some seven sources or more, as the precompiling itself takes the time of
#   three or four of them.
# pomuru_test_pch: one precompiled set of Qt Test and Widgets headers that
#   every test program reuses (pomuru_reuse_test_headers(TARGET)). A program
#   that reuses it links Qt Widgets too, so that it is compiled with the
#   same Qt definitions the headers were: a compiler refuses precompiled
#   headers made with other options (gcc warns, with -Winvalid-pch, which
#   fails a CI build; clang stops).
# POMURU_PCH=OFF builds without them, e.g. to check that every source
# includes what it uses. Without the game (POMURU_GAME=OFF) there are no
# Qt Widgets and the tests build without them.
option(POMURU_PCH "Precompile the Qt headers the sources share" ON)

set(pomuru_widgets_headers
  <QString> <QList> <QObject> <QTimer> <QPointer> <QEvent> <QKeyEvent>
  <QPainter> <QPixmap> <QImage> <QFont> <QWidget> <QLabel> <QPushButton>
  <QApplication> <QMessageBox> <vector> <array> <string> <memory>
  <functional> <optional> <algorithm> <chrono> <cstdint>)

function(pomuru_precompile_widgets target)
  if(POMURU_PCH)
    target_precompile_headers(${target} PRIVATE ${pomuru_widgets_headers})
  endif()
endfunction()

function(pomuru_add_test_pch)
  if(NOT POMURU_PCH OR NOT POMURU_GAME)
    return()
  endif()
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/test_pch_anchor.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// Only the precompiled headers are built here.\n")
  add_library(pomuru_test_pch OBJECT ${anchor})
  target_link_libraries(pomuru_test_pch PRIVATE Qt6::Test Qt6::Widgets)
  target_precompile_headers(pomuru_test_pch PRIVATE
    <QTest> <QSignalSpy> <QTemporaryDir> <QProcess> <QFile> <QDir>
    <QElapsedTimer> <QScreen> <QMenuBar> <QLineEdit> <QPlainTextEdit>
    ${pomuru_widgets_headers})
  set_target_properties(pomuru_test_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

function(pomuru_reuse_test_headers target)
  if(POMURU_PCH AND POMURU_GAME)
    target_link_libraries(${target} PRIVATE Qt6::Test Qt6::Widgets)
    target_precompile_headers(${target} REUSE_FROM pomuru_test_pch)
    # A test's moc output is included by its own source; the file moc
    # leaves for the rest is empty and would only pay for loading the
    # headers.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
