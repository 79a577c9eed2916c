# Settings of the sanitizer build (scripts/sanitize): the whole program, its
# plug-ins and its tests checked by AddressSanitizer and
# UndefinedBehaviorSanitizer. Frame pointers keep the reports' stacks whole.
set(HRB_SANITIZERS address,undefined)
add_compile_options(-fsanitize=${HRB_SANITIZERS} -fno-omit-frame-pointer)
add_link_options(-fsanitize=${HRB_SANITIZERS})
