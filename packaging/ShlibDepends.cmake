# cmake -DOUTPUT=file -DBINARIES="a;b" -DWORK=dir -P ShlibDepends.cmake
# Writes the Depends line dpkg-shlibdeps computes for BINARIES into OUTPUT.
file(REMOVE_RECURSE ${WORK})
# dpkg-shlibdeps reads debian/control of the folder it runs in.
file(WRITE ${WORK}/debian/control "")
set(arguments)
foreach(binary IN LISTS BINARIES)
  list(APPEND arguments -e${binary})
endforeach()
execute_process(COMMAND dpkg-shlibdeps -O ${arguments}
                WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE found ERROR_VARIABLE errors RESULT_VARIABLE failed
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(failed OR NOT found MATCHES "shlibs:Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${errors}")
endif()
string(REGEX REPLACE "^.*shlibs:Depends=" "" depends "${found}")
file(WRITE ${OUTPUT} "${depends}")
file(REMOVE_RECURSE ${WORK})
