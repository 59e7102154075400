# Toolchain file of the clang presets ("asan", "fuzz"): clang++ of the LLVM
# version in scripts/llvm-version, the one that scripts/setup.sh installs.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../scripts/llvm-version" POMURU_LLVM_VERSION LIMIT_COUNT 1)
set(CMAKE_CXX_COMPILER "clang++-${POMURU_LLVM_VERSION}")

# The sanitizers' reports name functions and lines through the symbolizer of
# the same version; the "asan" test preset points ASAN_SYMBOLIZER_PATH at
# this link in the build tree.
get_property(pomuru_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT pomuru_in_try_compile)
  file(REMOVE "${CMAKE_BINARY_DIR}/llvm-symbolizer")
  file(CREATE_LINK "/usr/bin/llvm-symbolizer-${POMURU_LLVM_VERSION}"
       "${CMAKE_BINARY_DIR}/llvm-symbolizer" SYMBOLIC)
endif()
