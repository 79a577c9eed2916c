# Settings of the sanitizer build (scripts/sanitize): the whole program, its
# plug-ins and its tests checked by AddressSanitizer and
# UndefinedBehaviorSanitizer. Frame pointers keep the reports' stacks whole.
# Every report ends its process whatever the caller's *SAN_OPTIONS say, so a
# process with a report never passes.
set(HRB_SANITIZERS address,undefined)
add_compile_options(-fsanitize=${HRB_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=${HRB_SANITIZERS})
