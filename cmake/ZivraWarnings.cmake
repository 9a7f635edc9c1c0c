# Warnings on for our own targets; call zivra_warnings(<target>).
function(zivra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
