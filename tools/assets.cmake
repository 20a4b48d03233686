# Every texture, model and sound of the game is built from code by
# wraithputt-assetgen and written into the game's working directory during the
# normal build. Nothing here links GL.
add_executable(wraithputt-assetgen
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/bytes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/noise.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/bmp_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/textures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/mesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/sdf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/ms3d_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/models_creatures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/models_props.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/wav_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/sounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assetgen/icon.cpp)
target_include_directories(wraithputt-assetgen PRIVATE ${PROJECT_SOURCE_DIR})

set(WP_ASSET_NAMES
  texture1.bmp sky.bmp brick.bmp rock.bmp groundtile.bmp
  skulltest.ms3d goblin.ms3d stones.ms3d paddle.ms3d ghostbig.ms3d
  whip.wav quack.wav ooh.wav)
foreach(size ${WP_ICON_SIZES})
  list(APPEND WP_ASSET_NAMES wraithputt-${size}.png)
endforeach()
set(WP_ASSET_FILES)
foreach(name ${WP_ASSET_NAMES})
  list(APPEND WP_ASSET_FILES ${WP_GAME_DIR}/${name})
endforeach()

add_custom_command(
  OUTPUT ${WP_ASSET_FILES}
  COMMAND wraithputt-assetgen ${WP_GAME_DIR}
  DEPENDS wraithputt-assetgen
  COMMENT "Generating the game's textures, models and sounds"
  VERBATIM)

# The course file is hand-written: copied, and copied again when edited.
# The data folder is watched so that adding the file later re-runs CMake.
set(WP_CONFIG_SOURCE ${PROJECT_SOURCE_DIR}/data/config.txt)
set(WP_ASSET_OUTPUTS ${WP_ASSET_FILES})
if(EXISTS ${PROJECT_SOURCE_DIR}/data)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data)
endif()
if(EXISTS ${WP_CONFIG_SOURCE})
  add_custom_command(
    OUTPUT ${WP_GAME_DIR}/config.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${WP_CONFIG_SOURCE} ${WP_GAME_DIR}/config.txt
    DEPENDS ${WP_CONFIG_SOURCE}
    COMMENT "Copying config.txt into the game directory"
    VERBATIM)
  list(APPEND WP_ASSET_OUTPUTS ${WP_GAME_DIR}/config.txt)
endif()

# The round's holes go into round/ beside it, each copied again when edited.
file(GLOB WP_ROUND_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/round/*.txt)
foreach(source ${WP_ROUND_SOURCES})
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${WP_GAME_DIR}/round/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WP_GAME_DIR}/round
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${WP_GAME_DIR}/round/${name}
    DEPENDS ${source}
    COMMENT "Copying round/${name} into the game directory"
    VERBATIM)
  list(APPEND WP_ASSET_OUTPUTS ${WP_GAME_DIR}/round/${name})
endforeach()

add_custom_target(wraithputt_assets ALL DEPENDS ${WP_ASSET_OUTPUTS})
