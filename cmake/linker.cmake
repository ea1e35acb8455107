# LLVM's linker where it is installed (scripts/setup installs it): it links the
# test programs about five times faster than GNU ld, which at -O0 is a tenth of
# a build's time.
include(CheckLinkerFlag)
option(POS_USE_LLD "Link with lld when the compiler can" ON)
if(POS_USE_LLD)
  check_linker_flag(CXX "-fuse-ld=lld" POS_LINKER_LLD)
  if(POS_LINKER_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
