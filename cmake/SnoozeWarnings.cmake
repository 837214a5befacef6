# Warnings (and sanitizers) for our own targets only; system libraries keep theirs.
function(snooze_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(SNOOZE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12 at -O3 reports std::string concatenation as overlapping memcpy (a known
    # false positive in libstdc++'s char_traits); keep it a warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
endfunction()

if(SNOOZE_SANITIZE)
  add_compile_options(-fsanitize=${SNOOZE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${SNOOZE_SANITIZE})
endif()
