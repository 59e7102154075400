# The tests that drive the game itself: its sound, its windows, the real
# program and its package. Included by tests/CMakeLists.txt when the game is
# built.

# Sound cues: the file check, the choice of file per cue, the players, and
# the cues heard through a real (null) sound server where one can start.
qt_add_executable(cue_play cue_play.cpp)
pomuru_reuse_test_headers(cue_play)
target_link_libraries(cue_play PRIVATE pomuru_sound pomuru_sound_notices pomuru_app)
target_include_directories(cue_play PRIVATE ${PROJECT_SOURCE_DIR})

pomuru_test(tst_wav_check tst_wav_check.cpp wav_bytes.h)
target_link_libraries(tst_wav_check PRIVATE pomuru_cue_mix)
target_compile_definitions(tst_wav_check PRIVATE
  POMURU_SOUNDS_SOURCE_DIR="${PROJECT_SOURCE_DIR}/assets/sounds")

pomuru_test(tst_cue_mixer tst_cue_mixer.cpp wav_bytes.h)
target_link_libraries(tst_cue_mixer PRIVATE pomuru_cue_mix)
pomuru_test(tst_ear_voices tst_ear_voices.cpp)
target_link_libraries(tst_ear_voices PRIVATE pomuru_cue_mix)

pomuru_test(tst_stream_watch tst_stream_watch.cpp)
target_link_libraries(tst_stream_watch PRIVATE pomuru_cue_mix)
pomuru_test(tst_cue_wire tst_cue_wire.cpp)
target_link_libraries(tst_cue_wire PRIVATE pomuru_cue_wire)

pomuru_test(tst_cue_files tst_cue_files.cpp wav_bytes.h)
target_link_libraries(tst_cue_files PRIVATE pomuru_sound)

pomuru_test(tst_cue_players tst_cue_players.cpp wav_bytes.h)
target_link_libraries(tst_cue_players PRIVATE pomuru_sound pomuru_sound_notices pomuru_app)
target_compile_definitions(tst_cue_players PRIVATE
  CUE_PLAY="$<TARGET_FILE:cue_play>"
  POMURU_BUILD_DATADIR="${POMURU_BUILD_DATADIR}")
add_dependencies(tst_cue_players cue_play)

# What the sound tells the player, in both languages, the cue player's own
# lines with them.
pomuru_test(tst_sound_notices tst_sound_notices.cpp)
target_link_libraries(tst_sound_notices PRIVATE pomuru_sound_notices pomuru_app pomuru_cue_words)
target_compile_definitions(tst_sound_notices PRIVATE POMURU_CUES="$<TARGET_FILE:pomuru-cues>")
add_dependencies(tst_sound_notices pomuru-cues)

# A player stuck on a broken file would hang rather than fail: bound them.
set_tests_properties(tst_wav_check tst_cue_files tst_cue_players PROPERTIES TIMEOUT 120)

# The real examination window played with the game's cue players, and the
# recording of a sink taken apart by cue.
qt_add_executable(cue_game cue_game.cpp cue_game_rest.cpp cue_game_rest.h cue_game_support.cpp cue_game_support.h)
pomuru_reuse_test_headers(cue_game)
target_link_libraries(cue_game PRIVATE pomuru_app pomuru_sound pomuru_sound_notices)
target_include_directories(cue_game PRIVATE ${PROJECT_SOURCE_DIR})
add_executable(cue_recording cue_recording.cpp)
# Level 1 played by ear, and its recording heard back.
qt_add_executable(ear_game ear_game.cpp cue_game_support.cpp cue_game_support.h)
pomuru_reuse_test_headers(ear_game)
target_link_libraries(ear_game PRIVATE pomuru_app pomuru_sound)
target_include_directories(ear_game PRIVATE ${PROJECT_SOURCE_DIR})
add_executable(ear_recording ear_recording.cpp)
add_test(NAME cue_recording_check COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cue_recording_check_test.sh
         $<TARGET_FILE:cue_recording>)
set_tests_properties(cue_recording_check PROPERTIES SKIP_RETURN_CODE 77)

# The cues played into a private null sink and recorded back; the game's
# cues heard in play, no stream held at rest, the cues heard through a
# stalled and a restarted server, after the stream was stopped from outside
# and after its sink went away, and the game ended every way while sound
# plays; level 1 played by ear. Each on PulseAudio and on PipeWire serving PulseAudio clients
# (pipewire-pulse), as players' desktops have them; skipped where a server
# cannot start. They run before every other test (see the end of this
# file).
foreach(server pulseaudio pipewire)
  add_test(NAME cue_sound_${server} COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cue_sound_test.sh $<TARGET_FILE:cue_play>)
  set_tests_properties(cue_sound_${server} PROPERTIES ENVIRONMENT SOUND_SERVER=${server}
    SKIP_RETURN_CODE 77 TIMEOUT 180)
  add_test(NAME ear_game_${server} COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/ear_game_test.sh
           $<TARGET_FILE:ear_game> $<TARGET_FILE:cue_recording> $<TARGET_FILE:ear_recording>)
  set_tests_properties(ear_game_${server} PROPERTIES ENVIRONMENT SOUND_SERVER=${server}
    SKIP_RETURN_CODE 77 TIMEOUT 180)
  foreach(part play rest stall restart stopped unplugged exit)
    add_test(NAME cue_game_${part}_${server} COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cue_game_test.sh
             $<TARGET_FILE:cue_game> $<TARGET_FILE:cue_recording> ${part})
    set_tests_properties(cue_game_${part}_${server} PROPERTIES ENVIRONMENT SOUND_SERVER=${server}
      SKIP_RETURN_CODE 77 TIMEOUT 900)
  endforeach()
endforeach()

# The five volume steps heard through a private null sink.
qt_add_executable(volume_steps volume_steps.cpp)
pomuru_reuse_test_headers(volume_steps)
target_link_libraries(volume_steps PRIVATE pomuru_sound)
add_test(NAME volume_steps COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/volume_steps_test.sh $<TARGET_FILE:volume_steps>)
set_tests_properties(volume_steps PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)

# M ends and starts the real cue player, and the next run remembers it.
qt_add_executable(sound_switch sound_switch.cpp app_test_support.h)
pomuru_reuse_test_headers(sound_switch)
target_link_libraries(sound_switch PRIVATE pomuru_app pomuru_sound Qt6::Test)
target_include_directories(sound_switch PRIVATE ${PROJECT_SOURCE_DIR})
add_test(NAME sound_switch COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/sound_switch_test.sh $<TARGET_FILE:sound_switch>)
set_tests_properties(sound_switch PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)

# The windows, driven through their controls.
foreach(t tst_exam_window_design tst_exam_play tst_window_sequence)
  pomuru_test(${t} ${t}.cpp app_test_support.h)
  target_link_libraries(${t} PRIVATE pomuru_app)
  target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR})
endforeach()

# Every window as designed under a desktop's dark palette and own style.
pomuru_test(tst_desktop_theme tst_desktop_theme.cpp app_test_support.h)
target_link_libraries(tst_desktop_theme PRIVATE pomuru_app)

# The window on a virtual clock and pomuru-sim, given the same scripts,
# dump the same states.
pomuru_test(tst_clock_agreement tst_clock_agreement.cpp app_test_support.h virtual_ticks.h)
target_link_libraries(tst_clock_agreement PRIVATE pomuru_app pomuru_script)
target_compile_definitions(tst_clock_agreement PRIVATE POMURU_SIM="$<TARGET_FILE:pomuru-sim>"
  POMURU_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
add_dependencies(tst_clock_agreement pomuru-sim)

# After many small repaints the window shows what a full paint shows.
pomuru_test(tst_screen_follows_state tst_screen_follows_state.cpp app_test_support.h virtual_ticks.h)
target_link_libraries(tst_screen_follows_state PRIVATE pomuru_app)

# The player's pause and the game's keys, on the virtual clock.
foreach(t tst_pause tst_game_keys tst_keyboard_play tst_sound_switch)
  pomuru_test(${t} ${t}.cpp app_test_support.h virtual_ticks.h)
  target_link_libraries(${t} PRIVATE pomuru_app)
endforeach()
target_sources(tst_keyboard_play PRIVATE flow_test_support.h)

# The player's settings kept between runs, and the game started on faulty ones.
pomuru_test(tst_settings_file tst_settings_file.cpp setting_choices.h)
target_link_libraries(tst_settings_file PRIVATE pomuru_app)
target_compile_definitions(tst_settings_file PRIVATE POMURU_BIN="$<TARGET_FILE:pomuru>")
add_dependencies(tst_settings_file pomuru)

# The setting table drives the settings window, the file and the game's flow.
pomuru_test(tst_setting_table tst_setting_table.cpp app_test_support.h setting_choices.h)
target_link_libraries(tst_setting_table PRIVATE pomuru_app)

# The real game's command line without a display: the help, the version,
# mistakes and the lack of a display each answered in its own words, and
# Qt's own options let through.
# The records store's notices as the game words them, in both languages.
pomuru_test(tst_records_notices tst_records_notices.cpp)
target_link_libraries(tst_records_notices PRIVATE pomuru_app)

pomuru_test(tst_command_line tst_command_line.cpp)
target_compile_definitions(tst_command_line PRIVATE POMURU_BIN="$<TARGET_FILE:pomuru>"
  POMURU_VERSION="${PROJECT_VERSION}")
add_dependencies(tst_command_line pomuru)
set_tests_properties(tst_command_line PROPERTIES TIMEOUT 180)

# The game's pace, the painting of the windowless controls and the groups
# a frame's changes are sent in.
foreach(t tst_game_timer tst_playfield_painting tst_flush_groups)
  pomuru_test(${t} ${t}.cpp)
  target_link_libraries(${t} PRIVATE pomuru_app)
endforeach()

# Tests on a display of their own, started and awaited by display_session.sh
# (Xvfb, openbox, weston); skipped, and shown so, when the servers or the
# tools to drive them are missing.
# pomuru_display_run runs a test program already built under another name,
# for a program run on several kinds of display.
# Arguments after the program are the program's (test functions to run).
function(pomuru_display_run name mode program)
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/display_session.sh ${mode} -- $<TARGET_FILE:${program}> ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
    SKIP_REGULAR_EXPRESSION "SKIP   : [^ ]*::initTestCase\\(\\)")
endfunction()
function(pomuru_display_test name mode)
  qt_add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE Qt6::Test pomuru_app)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  pomuru_reuse_test_headers(${name})
  pomuru_display_run(${name} ${mode} ${name})
endfunction()

# The real game under Xvfb and openbox, driven with xdotool.
pomuru_display_test(tst_program_end x11-wm tst_program_end.cpp x11_player.h app_test_support.h)
target_compile_definitions(tst_program_end PRIVATE POMURU_BIN="$<TARGET_FILE:pomuru>")
add_dependencies(tst_program_end pomuru)
# It measures the windows it aims at off screen, and drives the game on X.
set_tests_properties(tst_program_end PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
# Its timed end and its signal cases again with a sound server and the cue
# player talking to it.
foreach(server pulseaudio pipewire)
  add_test(NAME tst_program_end_sound_${server} COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/sound_program_end_test.sh
           ${CMAKE_CURRENT_SOURCE_DIR}/display_session.sh $<TARGET_FILE:tst_program_end>)
  set_tests_properties(tst_program_end_sound_${server} PROPERTIES
    ENVIRONMENT "SOUND_SERVER=${server};QT_QPA_PLATFORM=offscreen" SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()

# A play recorded on X with the real clock and boxes, replayed in the
# simulator and in the game.
pomuru_display_test(tst_record_replay x11-wm tst_record_replay.cpp app_test_support.h)
target_compile_definitions(tst_record_replay PRIVATE POMURU_BIN="$<TARGET_FILE:pomuru>"
  POMURU_SIM="$<TARGET_FILE:pomuru-sim>")
add_dependencies(tst_record_replay pomuru pomuru-sim)
set_tests_properties(tst_record_replay PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 600)

# Each window at its design place, framed or not and in the taskbar or not
# as designed, as the window manager shows it.
pomuru_display_test(tst_window_places x11-wm tst_window_places.cpp x11_player.h app_test_support.h)
set_tests_properties(tst_window_places PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")

# The examination window pausing by itself when the player leaves it.
pomuru_display_test(tst_auto_pause x11-wm tst_auto_pause.cpp x11_player.h app_test_support.h)
set_tests_properties(tst_auto_pause PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")

# The keyboard back in the examination window whenever a window it opened
# closes, on every kind of desktop: name suffix | display | Qt's platform.
# Under weston only one with a seat has a keyboard to give back.
qt_add_executable(tst_keyboard_focus tst_keyboard_focus.cpp x11_player.h app_test_support.h)
pomuru_reuse_test_headers(tst_keyboard_focus)
target_link_libraries(tst_keyboard_focus PRIVATE Qt6::Test pomuru_app)
target_include_directories(tst_keyboard_focus PRIVATE ${PROJECT_SOURCE_DIR})
foreach(run "x11wm|x11-wm|xcb" "x11|x11|xcb" "xwayland|xwayland-seat|xcb" "wayland|wayland-seat|wayland")
  string(REPLACE "|" ";" run "${run}")
  list(GET run 0 suffix)
  list(GET run 1 mode)
  list(GET run 2 platform)
  pomuru_display_run(tst_keyboard_focus_${suffix} ${mode} tst_keyboard_focus)
  set_tests_properties(tst_keyboard_focus_${suffix} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform}")
endforeach()
# The sanitizers' slow unwinder on Wayland, as for tst_wayland_session below.
set_tests_properties(tst_keyboard_focus_wayland PROPERTIES ENVIRONMENT_MODIFICATION
  "LSAN_OPTIONS=string_append::fast_unwind_on_malloc=0")

# A Wayland session with XWayland and the player's platform left unset: the
# real game on X11, its windows at their places.
pomuru_display_test(tst_xwayland_session xwayland tst_xwayland_session.cpp x11_player.h app_test_support.h)
target_compile_definitions(tst_xwayland_session PRIVATE POMURU_BIN="$<TARGET_FILE:pomuru>")
add_dependencies(tst_xwayland_session pomuru)
set_tests_properties(tst_xwayland_session PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# A Wayland session without X: the game's windows on Wayland itself.
pomuru_display_test(tst_wayland_session wayland tst_wayland_session.cpp)
target_compile_definitions(tst_wayland_session PRIVATE POMURU_BIN="$<TARGET_FILE:pomuru>")
add_dependencies(tst_wayland_session pomuru)
# Under the sanitizers, leaks are traced with the slow unwinder here: Mesa's
# EGL driver, which Qt's Wayland platform loads, has no frame pointers, and
# only a full trace names the library that tests/lsan.supp suppresses.
set_tests_properties(tst_wayland_session PROPERTIES ENVIRONMENT_MODIFICATION
  "QT_QPA_PLATFORM=unset:;LSAN_OPTIONS=string_append::fast_unwind_on_malloc=0")

# The language the game speaks: chosen by the desktop's preferred languages,
# and every window's texts in it, English ones fitting their controls at
# scale 1 and 2. The Japanese source texts with Japanese or no language set.
pomuru_test(tst_language_choice tst_language_choice.cpp)
target_link_libraries(tst_language_choice PRIVATE pomuru_app)
qt_add_executable(tst_window_texts tst_window_texts.cpp app_test_support.h)
pomuru_reuse_test_headers(tst_window_texts)
target_link_libraries(tst_window_texts PRIVATE pomuru_app Qt6::Test)
target_include_directories(tst_window_texts PRIVATE ${PROJECT_SOURCE_DIR})
set(pomuru_no_language LANGUAGE=unset: LC_ALL=unset: LC_MESSAGES=unset: LANG=unset:)
# name | the desktop's language | scale | the language expected
foreach(run "en|LANG=set:en_US.UTF-8|1|en" "en_scale2|LANGUAGE=set:en|2|en"
            "ja|LANG=set:ja_JP.UTF-8|1|ja" "ja_scale2|LANG=set:ja_JP.UTF-8|2|ja" "c|LC_ALL=set:C|1|ja")
  string(REPLACE "|" ";" run "${run}")
  list(GET run 0 name)
  list(GET run 1 language)
  list(GET run 2 scale)
  list(GET run 3 expect)
  add_test(NAME tst_window_texts_${name} COMMAND tst_window_texts)
  set_tests_properties(tst_window_texts_${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale};POMURU_TEST_LANGUAGE=${expect}"
    ENVIRONMENT_MODIFICATION "${pomuru_no_language};${language}")
endforeach()

# The news a screen reader is told and the gauges as progress indicators.
pomuru_test(tst_announcements tst_announcements.cpp)
target_link_libraries(tst_announcements PRIVATE pomuru_app)
pomuru_test(tst_play_by_ear tst_play_by_ear.cpp)
target_link_libraries(tst_play_by_ear PRIVATE pomuru_windows)
# The records window's lists as a screen reader's tables.
pomuru_test(tst_records_table tst_records_table.cpp)
target_link_libraries(tst_records_table PRIVATE pomuru_app)

# The game through the accessibility bus a screen reader uses, in each
# language: every object of every window named, the gauges' values, and
# what a recorded play announces, in order (tests/accessibility_walk.py).
# The language by LANGUAGE in the C.UTF-8 locale, which every Debian has: a
# fresh root has no ja_JP or en_US locale, and Qt warns of the C locale it
# would fall back to.
foreach(run "ja" "en")
  set(name ${run})
  set(language "LANGUAGE=set:${run};LC_ALL=set:C.UTF-8")
  add_test(NAME accessibility_${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/display_session.sh x11-wm --
    sh ${CMAKE_CURRENT_SOURCE_DIR}/accessibility_test.sh $<TARGET_FILE:pomuru>
    ${CMAKE_CURRENT_SOURCE_DIR}/data/a11y_play.txt)
  set_tests_properties(accessibility_${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
    ENVIRONMENT "POMURU_TEST_LANGUAGE=${name}"
    ENVIRONMENT_MODIFICATION "${pomuru_no_language};${language}")
endforeach()

# The game's real message box through its nested event loop.
pomuru_test(tst_message_box tst_message_box.cpp)
target_link_libraries(tst_message_box PRIVATE pomuru_app)

pomuru_test(tst_platform_notices tst_platform_notices.cpp)
target_link_libraries(tst_platform_notices PRIVATE pomuru_app)
# Where the records' viewer goes beside the game, on screens of each size.
pomuru_test(tst_beside_frame tst_beside_frame.cpp)
target_link_libraries(tst_beside_frame PRIVATE pomuru_app)

# The installed game, run from / on its own X server; the desktop files
# checked by the freedesktop and AppStream validators.
add_test(NAME installed_game COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/display_session.sh x11 --
  bash ${CMAKE_CURRENT_SOURCE_DIR}/installed_game_test.sh ${CMAKE_BINARY_DIR}
  ${POMURU_INSTALL_BINDIR} ${POMURU_INSTALL_DATADIR})
set_tests_properties(installed_game PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
add_test(NAME desktop_files COMMAND sh -c
  "desktop-file-validate ${PROJECT_SOURCE_DIR}/assets/desktop/org.pomuru.Pomuru.desktop && appstreamcli validate --no-net ${PROJECT_BINARY_DIR}/assets/org.pomuru.Pomuru.metainfo.xml")

# The examination window at the scale factors players set on large screens.
qt_add_executable(tst_crisp_scaling tst_crisp_scaling.cpp app_test_support.h)
pomuru_reuse_test_headers(tst_crisp_scaling)
target_link_libraries(tst_crisp_scaling PRIVATE pomuru_app Qt6::Test)
target_include_directories(tst_crisp_scaling PRIVATE ${PROJECT_SOURCE_DIR})
foreach(scale 1 1.5 2 3)
  add_test(NAME tst_crisp_scaling_${scale} COMMAND tst_crisp_scaling)
  set_tests_properties(tst_crisp_scaling_${scale} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()

# The .deb as a Debian packager would check it.
add_test(NAME deb_lintian COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/lintian_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(deb_lintian PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

# The real game speaks Japanese in these, whatever the desktop's language:
# they find its windows by their Japanese captions.
set_property(TEST tst_program_end tst_program_end_sound_pulseaudio tst_program_end_sound_pipewire tst_xwayland_session tst_wayland_session installed_game
  APPEND PROPERTY ENVIRONMENT_MODIFICATION "LANGUAGE=set:ja")

# cpack builds in the tree too, before it packs.
set_property(TEST deb_lintian APPEND PROPERTY RESOURCE_LOCK pomuru_build_tree)


# The records kept by the real game: a level cleared, kept across a start,
# shown by pomuru --records; a graduation listed and watched again beside
# the game in progress.
pomuru_display_test(tst_records_play x11-wm tst_records_play.cpp app_test_support.h flow_test_support.h
  scripted_graduation.h)
target_compile_definitions(tst_records_play PRIVATE POMURU_BIN="$<TARGET_FILE:pomuru>")
add_dependencies(tst_records_play pomuru)
set_tests_properties(tst_records_play PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;LANGUAGE=ja" TIMEOUT 180)

# The keeping of a play without a display: a scripted graduation's changes
# committed later, as a writer thread answers, and the graduation told once,
# after its commit, with what the records file holds.
pomuru_test(tst_play_keeper tst_play_keeper.cpp scripted_graduation.h)
target_link_libraries(tst_play_keeper PRIVATE pomuru_app)

# A recording watched in the records' viewer beside the game in progress:
# a level at x1 with its waits cut to a second, never paused by itself,
# its keys and its place beside the game.
pomuru_display_test(tst_replay_viewer x11-wm tst_replay_viewer.cpp app_test_support.h flow_test_support.h
  scripted_graduation.h)
set_tests_properties(tst_replay_viewer PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;LANGUAGE=ja" TIMEOUT 300)

# Recordings on the player's disk: format 2's size and its replay beside
# format 1, files that are no recording refused at once, a torn last line.
pomuru_test(tst_recording_files tst_recording_files.cpp scripted_graduation.h)
target_link_libraries(tst_recording_files PRIVATE pomuru_app)
target_compile_definitions(tst_recording_files PRIVATE POMURU_SIM="$<TARGET_FILE:pomuru-sim>"
  POMURU_BIN="$<TARGET_FILE:pomuru>" POMURU_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
add_dependencies(tst_recording_files pomuru pomuru-sim)

# The player's files through whole plays of the game: links in place of its
# files, the player's own files kept elsewhere, a slow disk (the shim,
# preloaded, against the same run without it) and a full one (a small
# tmpfs, mounted where the tests run as root; skipped otherwise).
pomuru_display_test(tst_files_in_play x11-wm tst_files_in_play.cpp app_test_support.h flow_test_support.h
  scripted_graduation.h)
set_tests_properties(tst_files_in_play PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 180)
foreach(run "disk|0" "slow_disk|500")
  string(REPLACE "|" ";" run "${run}")
  list(GET run 0 suffix)
  list(GET run 1 ms)
  add_test(NAME tst_files_in_play_${suffix} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/display_session.sh x11-wm --
           $<TARGET_FILE:tst_files_in_play> aSlowDiskNeverStopsThePaintingNorTheKeys)
  set_tests_properties(tst_files_in_play_${suffix} PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;POMURU_SLOW_DISK_MS=${ms}")
endforeach()
set_tests_properties(tst_files_in_play_slow_disk PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;POMURU_SLOW_DISK_MS=500;LD_PRELOAD=$<TARGET_FILE:slow_disk>"
  ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::verify_asan_link_order=0")
add_dependencies(tst_files_in_play slow_disk)
# The system's own words for a full disk, whatever the desktop's language.
set_property(TEST tst_files_in_play tst_files_in_play_disk tst_files_in_play_slow_disk
  APPEND PROPERTY ENVIRONMENT_MODIFICATION "LANGUAGE=unset:;LC_ALL=set:C.UTF-8")
target_compile_definitions(tst_files_in_play PRIVATE POMURU_BIN="$<TARGET_FILE:pomuru>")
add_dependencies(tst_files_in_play pomuru)

# The window tests again on the desktops players use, label "desktops": the
# full run's, left out of the everyday run (which keeps openbox and weston).
# On X11 under Xfwm, KWin and Mutter: the places, the keyboard after every
# window, the automatic pause with minimise and restore from the taskbar,
# Watch to its certificate, and the viewer never pausing by itself whoever
# hands the focus back. The Wayland tests under KWin's Wayland
# compositor. Each runs as its openbox or weston run does (its environment
# and time allowed), on the desktop named after the mode's colon
# (display_session.sh).
# test | its program | display mode | test functions (none: all)
set(pomuru_x11_window_tests
  "tst_window_places|tst_window_places|x11-wm|"
  "tst_keyboard_focus_x11wm|tst_keyboard_focus|x11-wm|"
  "tst_auto_pause|tst_auto_pause|x11-wm|"
  "tst_records_play|tst_records_play|x11-wm|aGraduationIsListedAndWatchedBesideTheGame"
  "tst_replay_viewer|tst_replay_viewer|x11-wm|")
set(pomuru_wayland_window_tests
  "tst_wayland_session|tst_wayland_session|wayland|"
  "tst_xwayland_session|tst_xwayland_session|xwayland|"
  "tst_keyboard_focus_wayland|tst_keyboard_focus|wayland-seat|"
  "tst_keyboard_focus_xwayland|tst_keyboard_focus|xwayland-seat|")
function(pomuru_desktop_runs desktop suffix)
  foreach(run ${ARGN})
    string(REPLACE "|" ";" run "${run}")
    list(GET run 0 test)
    list(GET run 1 program)
    list(GET run 2 mode)
    list(GET run 3 functions)
    set(name ${test}_on_${suffix})
    pomuru_display_run(${name} ${mode}:${desktop} ${program} ${functions})
    foreach(property ENVIRONMENT ENVIRONMENT_MODIFICATION TIMEOUT)
      get_test_property(${test} ${property} value)
      if(value)
        set_tests_properties(${name} PROPERTIES ${property} "${value}")
      endif()
    endforeach()
    set_property(TEST ${name} APPEND PROPERTY LABELS desktops)
  endforeach()
endfunction()
pomuru_desktop_runs(xfwm xfwm ${pomuru_x11_window_tests})
pomuru_desktop_runs(kwin kwin ${pomuru_x11_window_tests})
pomuru_desktop_runs(mutter mutter ${pomuru_x11_window_tests})
pomuru_desktop_runs(kwin kwin_wayland ${pomuru_wayland_window_tests})

# Play by ear: a player that hears only the game's sound (a null sink's
# monitor, in stereo, as it comes) plays level 1 of the real game five
# times in a window session with openbox; three must clear. About a minute
# and a half each, on PulseAudio and on PipeWire; played with the recorded
# sound tests, one at a time.
add_executable(ear_player ear_player.cpp ear_listener.cpp ear_listener.h ear_course.h)
target_include_directories(ear_player PRIVATE ${PROJECT_SOURCE_DIR})
foreach(server pulseaudio pipewire)
  add_test(NAME ear_player_${server} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/display_session.sh x11-wm --
    bash ${CMAKE_CURRENT_SOURCE_DIR}/ear_player_test.sh $<TARGET_FILE:pomuru> $<TARGET_FILE:ear_player>)
  set_tests_properties(ear_player_${server} PROPERTIES ENVIRONMENT SOUND_SERVER=${server}
    SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()
