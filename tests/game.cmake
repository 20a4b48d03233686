# The game's own logic that needs no display: the idle step gate, the aiming
# display's arithmetic and text, the courtyard tables and the WAV loading
# behind the sound (SDL's loader and converter, through our limits).
wp_unit_test(test_game_frame game_frame_test.cpp)
wp_unit_test(test_game_step_gate game_step_gate_test.cpp)
wp_unit_test(test_game_room game_room_test.cpp)
# The WAV loader is SDL's, built only with the game.
if(TARGET wp_wav_load)
  wp_unit_test(test_game_wav game_wav_test.cpp)
  target_link_libraries(test_game_wav PRIVATE wp_wav_load)
endif()

# End-to-end: the built game under a private Xvfb server, driven with xdotool
# and watched with xwd (Debian: xvfb, xdotool, x11-apps, python3). Each
# scenario starts its own server on a free display, so they run in parallel.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  set(wp_e2e_script ${CMAKE_CURRENT_SOURCE_DIR}/e2e/game_e2e.py)
  set(wp_e2e_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/e2e/fixtures)

  # The fixture courses do what the scenarios count on (no display needed).
  add_test(NAME e2e_fixtures
    COMMAND Python3::Interpreter ${wp_e2e_script} --scenario fixtures
            --game none --fixtures ${wp_e2e_fixtures} --sim $<TARGET_FILE:wraithputt-sim>)
  set_tests_properties(e2e_fixtures PROPERTIES LABELS e2e TIMEOUT 120)

  if(WRAITHPUTT_GAME)
    set(wp_e2e_scenarios
      console power_bar rolling holed mouse_look resize sound sound_replaced no_audio_device
      window_close closed_output no_course with_assets scenery closed_descriptors geometry
      printable)
    foreach(scenario ${wp_e2e_scenarios})
      add_test(NAME e2e_${scenario}
        COMMAND Python3::Interpreter ${wp_e2e_script} --scenario ${scenario}
                --game $<TARGET_FILE:wraithputt> --fixtures ${wp_e2e_fixtures}
                --assets ${WP_GAME_DIR} --course ${PROJECT_SOURCE_DIR}/data/config.txt
                --sim $<TARGET_FILE:wraithputt-sim> --send-close $<TARGET_FILE:wp-send-close>)
      set_tests_properties(e2e_${scenario} PROPERTIES
        LABELS e2e TIMEOUT 300 SKIP_RETURN_CODE 77
        ENVIRONMENT "${wp_e2e_environment}")
    endforeach()

    # The game's message box (SDL's), through a probe that shows one box.
    add_executable(wp-message-box-probe e2e/message_box_probe.cpp)
    target_link_libraries(wp-message-box-probe PRIVATE wp_message_box_sdl)
    find_package(X11 REQUIRED)
    add_executable(wp-send-close e2e/send_close.cpp)
    target_link_libraries(wp-send-close PRIVATE X11::X11)
    add_test(NAME e2e_message_box
      COMMAND Python3::Interpreter ${wp_e2e_script} --scenario message_box
              --game none --fixtures ${wp_e2e_fixtures} --probe $<TARGET_FILE:wp-message-box-probe>
              --send-close $<TARGET_FILE:wp-send-close>)
    set_tests_properties(e2e_message_box PROPERTIES
      LABELS e2e TIMEOUT 120 ENVIRONMENT "${wp_e2e_environment}")

    # The GL state the drawing code hands along the frame, in a real context.
    add_executable(wp-gl-state-probe e2e/gl_state_probe.cpp)
    target_link_libraries(wp-gl-state-probe PRIVATE wraithputt_draw wraithputt_play wraithputt_input wp_platform_test GTest::gtest)
    target_compile_definitions(wp-gl-state-probe PRIVATE WP_FIXTURES="${wp_e2e_fixtures}")
    add_test(NAME e2e_gl_state
      COMMAND Python3::Interpreter ${wp_e2e_script} --scenario gl_state
              --game none --fixtures ${wp_e2e_fixtures} --probe $<TARGET_FILE:wp-gl-state-probe>)
    set_tests_properties(e2e_gl_state PROPERTIES
      LABELS e2e TIMEOUT 120 ENVIRONMENT "${wp_e2e_environment}")

    # Frames drawn the game's way and the plain immediate-mode way, compared
    # pixel for pixel with the real course, models and textures.
    add_executable(wp-draw-paths-probe e2e/draw_paths_probe.cpp)
    target_link_libraries(wp-draw-paths-probe PRIVATE wraithputt_draw wraithputt_play wp_soak wp_platform_test GTest::gtest)
    target_compile_definitions(wp-draw-paths-probe PRIVATE WP_GAME_DIR="${WP_GAME_DIR}")
    add_dependencies(wp-draw-paths-probe wraithputt_assets)
    add_test(NAME e2e_draw_paths
      COMMAND Python3::Interpreter ${wp_e2e_script} --scenario gl_state
              --game none --fixtures ${wp_e2e_fixtures} --probe $<TARGET_FILE:wp-draw-paths-probe>)
    set_tests_properties(e2e_draw_paths PROPERTIES
      LABELS e2e TIMEOUT 180 ENVIRONMENT "${wp_e2e_environment}")

  endif()
endif()
