# The warnings our own code is built with, in the register's build and in the
# plug-in's Windows cross build alike (windows/CMakeLists.txt). Included before
# the folders of our code are added and after code that is not ours (GoogleTest
# built from its sources): add_compile_options applies to the folders added
# after it.
# A user's build never fails on a warning; CI's does (its runner sets CI=true),
# and so does a developer's who asks (`make WERROR=ON`).
if("$ENV{CI}" STREQUAL "true")
  set(POS_WERROR_DEFAULT ON)
else()
  set(POS_WERROR_DEFAULT OFF)
endif()
option(POS_WARNINGS_AS_ERRORS "A compiler warning fails the build" ${POS_WERROR_DEFAULT})

add_compile_options(
  -Wall -Wextra -Wshadow
  "$<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor;-Woverloaded-virtual;-Wold-style-cast>")
if(POS_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

# Where money and the pricing arithmetic live (the domain library), a value
# that changes range or sign on the way must say so.
set(POS_CONVERSION_WARNINGS -Wconversion -Wsign-conversion)
