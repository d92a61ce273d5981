# Window transition effects: the pixel work on its own (no Qt, used by the
# benchmark too) and the window plumbing on top of Qt and the window timers.
add_library(alpha_effects_pixels STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AlphaEffectsPixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlphaEffectsPixels.h
)
target_include_directories(alpha_effects_pixels PUBLIC ${CMAKE_SOURCE_DIR})
set_target_properties(alpha_effects_pixels PROPERTIES AUTOMOC OFF)

add_library(alpha_effects STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AlphaEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlphaEffects.h
)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(alpha_effects PUBLIC alpha_effects_pixels timing Qt6::Widgets
                      PRIVATE PkgConfig::XCB)
