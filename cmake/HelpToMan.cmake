# Writes the program's manual page from its own --help and --version, so
# the page never says other than the program does.
#   cmake -DPROGRAM=... -DOUTPUT=....1 -DSUMMARY=... -DDATE="Month YYYY" -P HelpToMan.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE help_rc)
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version RESULT_VARIABLE version_rc)
if(NOT help_rc EQUAL 0 OR NOT version_rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help / --version failed")
endif()
string(STRIP "${version}" version)
get_filename_component(name ${PROGRAM} NAME)
string(TOUPPER ${name} title)

# roff: a backslash is written twice, a minus as \-, and a line may not
# open with a dot or a quote.
function(roff text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The usage lines (up to the first blank line) are the synopsis, the rest
# the description.
string(FIND "${help}" "\n\n" split)
string(SUBSTRING "${help}" 0 ${split} usage)
math(EXPR rest "${split} + 2")
string(SUBSTRING "${help}" ${rest} -1 description)
string(REGEX REPLACE "Usage: +" "" usage "${usage}")
string(REGEX REPLACE "\n +" "\n" usage "${usage}")
string(STRIP "${description}" description)
roff("${usage}" usage)
roff("${description}" description)
roff("${SUMMARY}" summary)

file(WRITE ${OUTPUT} ".TH ${title} 1 \"${DATE}\" \"${version}\" \"User Commands\"
.SH NAME
${name} \\- ${summary}
.SH SYNOPSIS
.nf
${usage}
.fi
.SH DESCRIPTION
.nf
${description}
.fi
")
