# The usual hardening of a program that handles money: stack canaries, checked
# string and memory calls where the compiler can see the sizes, relocations
# read-only once loaded, and position-independent programs (address-space
# layout randomisation).
include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(FATAL_ERROR "The linker cannot make position-independent programs: ${pie_output}")
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)

# _FORTIFY_SOURCE needs the optimiser, and the sanitizers check the same calls
# their own way.
if(NOT POS_SANITIZERS)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

add_link_options(LINKER:-z,relro,-z,now)
