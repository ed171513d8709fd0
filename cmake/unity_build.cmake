# Unity build: the .cpp files of one folder are compiled together, a few to a compile, so the
# standard library, GLM, fmt, nlohmann/json and the engine's templates are parsed and
# generated once per batch instead of once per file (most of a file's compile time here).
#
# The batch files are written by us rather than by CMake's UNITY_BUILD because they include
# each source by its path from the source folder ("engine/core/object.cpp", found through
# -I<source folder>): a batch reads the same in every checkout, so a compiler cache shared
# between checkouts serves them all. A batch is rewritten only when its list changes.
#
# Files of one batch share one translation unit: two of them may not define the same name at
# file scope (in an anonymous namespace or `static`). Give such helpers names of their own,
# or keep a file apart with
#   set_source_files_properties(FILE PROPERTIES VELKAR_UNITY_APART ON)
# before the target is made. A file with its own compile definitions is kept apart anyway.
option(VELKAR_UNITY "Compile each folder's files together, a few to a compile" ON)
set(VELKAR_UNITY_BATCH 8 CACHE STRING "Most files compiled together in one batch")

function(velkar_unity_build target)
  if(NOT VELKAR_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(folders "")
  foreach(source ${sources})
    get_filename_component(source "${source}" ABSOLUTE)
    get_source_file_property(apart "${source}" VELKAR_UNITY_APART)
    get_source_file_property(definitions "${source}" COMPILE_DEFINITIONS)
    if(NOT source MATCHES "\\.cpp$" OR apart OR definitions)
      continue()
    endif()
    get_filename_component(folder "${source}" DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND folders ${key})
    list(APPEND "files_${key}" "${source}")
  endforeach()
  list(REMOVE_DUPLICATES folders)

  set(batches "")
  foreach(key ${folders})
    set(files ${files_${key}})
    list(SORT files)
    list(LENGTH files count)
    if(count LESS 2)
      continue()
    endif()
    # Even batches: nine files make batches of five and four, not of eight and one.
    math(EXPR batchCount "(${count} + ${VELKAR_UNITY_BATCH} - 1) / ${VELKAR_UNITY_BATCH}")
    math(EXPR perBatch "(${count} + ${batchCount} - 1) / ${batchCount}")
    list(GET files 0 first)
    get_filename_component(folder "${first}" DIRECTORY)
    file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${folder}")
    string(MAKE_C_IDENTIFIER "${folder}" name)
    set(number 0)
    set(content "")
    set(members "")
    set(index 0)
    foreach(file ${files})
      file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${file}")
      string(APPEND content "#include \"${relative}\"\n")
      list(APPEND members "${file}")
      list(LENGTH members size)
      math(EXPR index "${index} + 1")
      if(size EQUAL perBatch OR index EQUAL count)
        set(batch "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/${name}_${number}.cpp")
        file(CONFIGURE OUTPUT "${batch}" CONTENT "${content}" @ONLY)
        list(APPEND batches "${batch}")
        set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
        math(EXPR number "${number} + 1")
        set(content "")
        set(members "")
      endif()
    endforeach()
  endforeach()
  target_sources(${target} PRIVATE ${batches})
  # GCC takes an included .cpp for a header and flags the coroutine frames of its routines as
  # types "with no linkage" used there; in a batch that warning is about nothing.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
