# JUCE's recommended warnings, for our own code only (JUCE's headers are included as system headers).
function(qarn_apply_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wshadow -Wstrict-aliasing -Wuninitialized -Wunused-parameter
    -Wsign-compare -Wsign-conversion -Wunreachable-code -Wcast-align -Wno-ignored-qualifiers
    -Wswitch-enum -Wredundant-decls -Wno-implicit-fallthrough -Woverloaded-virtual
    -Wreorder -Wzero-as-null-pointer-constant -Wconversion
    $<$<BOOL:${QARN_WERROR}>:-Werror>)
endfunction()
