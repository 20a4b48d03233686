# The asset generator: it runs into temporary folders, and every file it
# writes is taken apart by small parsers of the test's own, then read by the
# game's readers as well.
wp_unit_test(test_asset_generators asset_generators_test.cpp)
target_compile_definitions(test_asset_generators PRIVATE
  WP_ASSETGEN="$<TARGET_FILE:wraithputt-assetgen>")
add_dependencies(test_asset_generators wraithputt-assetgen)
# The game's WAV loader (SDL's) is built only with the game.
if(TARGET wp_wav_load)
  target_link_libraries(test_asset_generators PRIVATE wp_wav_load)
  target_compile_definitions(test_asset_generators PRIVATE WP_HAVE_WAV_DECODE=1)
endif()
