# Checks the includes of the source tree against the layers the build keeps
# apart. Run: cmake -DSRC=<src folder> -P check_layers.cmake
# Fails (with every offending line listed) when a file includes a header of a
# folder its own folder may not use, includes a header that a folder keeps
# to itself (of linkfile, only LinkFile.h and LinkCursor.h are for other
# folders), or writes a header of src without its folder ("Database.h"
# instead of "platform/Database.h").

if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()

# The folders each folder of src may include from (its own included).
set(allowed_platform        platform)
set(allowed_linkfile        platform linkfile)
set(allowed_app             platform linkfile app)
set(allowed_workspace       platform linkfile app workspace)
set(allowed_masters         platform linkfile app masters)
set(allowed_printing        platform linkfile app printing)
set(allowed_conversion      platform linkfile app conversion)
set(allowed_customer_search platform customer_search)
set(allowed_frame           platform linkfile app workspace masters printing conversion customer_search frame)
set(folders platform linkfile app workspace masters printing conversion customer_search frame)

# The headers of a folder that other folders may include; a folder not
# named here opens all of its headers to the folders allowed above.
set(public_linkfile linkfile/LinkFile.h linkfile/LinkCursor.h)

file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(problems "")
foreach(rel IN LISTS sources)
  if(rel MATCHES "^([^/]+)/")
    set(folder ${CMAKE_MATCH_1})
  else()
    set(folder frame)  # main.cpp stands with the frame
  endif()
  if(NOT DEFINED allowed_${folder})
    string(APPEND problems "\n  ${rel}: folder ${folder} is not in the layer table of check_layers.cmake")
    continue()
  endif()
  file(STRINGS ${SRC}/${rel} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    if(header MATCHES "\\.moc$")
      continue()
    endif()
    if(NOT header MATCHES "^([^/]+)/")
      string(APPEND problems "\n  ${rel}: \"${header}\" is written without its folder")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    list(FIND folders ${target} known)
    if(known LESS 0)
      string(APPEND problems "\n  ${rel}: \"${header}\" names no folder of src")
      continue()
    endif()
    list(FIND allowed_${folder} ${target} ok)
    if(ok LESS 0)
      string(APPEND problems "\n  ${rel}: ${folder} may not include \"${header}\"")
      continue()
    endif()
    if(NOT target STREQUAL folder AND DEFINED public_${target})
      list(FIND public_${target} ${header} public)
      if(public LESS 0)
        list(JOIN public_${target} ", " open)
        string(APPEND problems "\n  ${rel}: \"${header}\" is kept to ${target}; other folders include only ${open}")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that cross the layers:${problems}")
endif()
list(LENGTH sources count)
message(STATUS "layers kept: ${count} files checked")
