# The layer rule of the crypto side, checked on the sources: the cipher engine frame includes
# nothing of the tree but itself, and the algorithms nothing but the frame and their own folder.
# (That the library's C++ API needs no runtime is checked by linking: the fuzz targets and the
# library's tests link it without one.)
#   cmake -DSOURCE_DIR=<src> -P layer_includes.cmake
set(faults "")

# Adds to faults every include of a file in folder whose path starts with none of the prefixes.
function(check_layer folder)
  set(prefixes ${ARGN})
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cc)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      set(allowed FALSE)
      foreach(prefix ${prefixes})
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        string(APPEND faults "  ${name} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

check_layer(cryptolib/frame cryptolib/frame/)
check_layer(algorithms cryptolib/frame/ algorithms/)
if(faults)
  message(FATAL_ERROR "Includes across the layers:\n${faults}")
endif()
