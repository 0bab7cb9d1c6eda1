# Every Monoslate target links monoslate_warnings, so the flags reach each
# translation unit we compile. CI builds (the CI environment variable is set)
# turn warnings into errors.
option(MONOSLATE_WERROR "Treat compiler warnings as errors" "$ENV{CI}")

add_library(monoslate_warnings INTERFACE)
target_compile_options(monoslate_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast)
if(MONOSLATE_WERROR)
  target_compile_options(monoslate_warnings INTERFACE -Werror)
endif()
