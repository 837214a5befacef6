# Warnings (and sanitizers) for our own targets only; system libraries keep theirs.
function(snooze_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(SNOOZE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(SNOOZE_SANITIZE)
  add_compile_options(-fsanitize=${SNOOZE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${SNOOZE_SANITIZE})
endif()
