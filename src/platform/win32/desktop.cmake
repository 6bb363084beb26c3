# The Win32 back end of the window layer and the programs on it, for Windows builds: native
# windows and common controls for the layer's windows (quillan_platform_win32), quillan.exe,
# and the small program that drives quillan.exe in the end-to-end test under wine. The
# operating-system services of the same folder (quillan_win32_os) are built by its
# CMakeLists.txt.
file(GLOB quillan_win32_desktop_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cc)
list(FILTER quillan_win32_desktop_sources EXCLUDE REGEX
     "/(os_[^/]*|charset_win32|utf16|console[^/]*|files[^/]*)\\.cc$")
add_library(quillan_platform_win32 STATIC ${quillan_win32_desktop_sources})
target_include_directories(quillan_platform_win32 PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(quillan_platform_win32 PUBLIC quillan_platform
                      PRIVATE comctl32 gdi32 user32 imm32 shell32)
if(TARGET quillan_win32_os)
  target_link_libraries(quillan_platform_win32 PUBLIC quillan_win32_os)
endif()

# quillan.exe: the desktop tool, a program of the GUI subsystem (no console window opens).
add_executable(quillan WIN32 ${PROJECT_SOURCE_DIR}/src/app/quillan_main.cc)
target_link_libraries(quillan PRIVATE quillan_app quillan_platform_win32)
target_compile_definitions(quillan PRIVATE QUILLAN_VERSION="${PROJECT_VERSION}")

# The end-to-end test's driver (tests/windows/e2e.sh runs it beside quillan.exe under wine).
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/windows/e2e_driver.cc)
  add_executable(quillan_e2e_driver ${PROJECT_SOURCE_DIR}/tests/windows/e2e_driver.cc)
  target_compile_options(quillan_e2e_driver PRIVATE -municode)
  target_link_options(quillan_e2e_driver PRIVATE -municode)
  target_link_libraries(quillan_e2e_driver PRIVATE user32)
endif()
