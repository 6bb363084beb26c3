# Shared build rules.

# Every source file of a layer folder belongs to that layer's library; new files are
# picked up without editing any list.
function(quillan_layer_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cc")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
