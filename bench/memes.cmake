# The meme maker's save, tap to file on disk, against a bare program (meme_save_bare)
# that grabs the same window and writes the same PNG.
add_library(zelmora_memesavebench STATIC ${CMAKE_CURRENT_LIST_DIR}/memes/memesavebench.h
    ${CMAKE_CURRENT_LIST_DIR}/memes/memesavebench.cpp)
target_include_directories(zelmora_memesavebench PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zelmora_memesavebench PUBLIC zelmora_core zelmora_coreplugin Qt6::Test)

qt_add_executable(meme_save_bare ${CMAKE_CURRENT_LIST_DIR}/memes/meme_save_bare.cpp)
target_link_libraries(meme_save_bare PRIVATE zelmora_memesavebench)

qt_add_executable(bench_meme_save ${CMAKE_CURRENT_LIST_DIR}/bench_meme_save.cpp)
target_link_libraries(bench_meme_save PRIVATE zelmora_memesavebench)
add_dependencies(bench_meme_save meme_save_bare)
