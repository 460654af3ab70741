# Writes the manual page of torvik-batch from the program's own usage texts,
# so that the page says what the program says:
#   cmake -DBATCH=torvik-batch -DOUT=torvik-batch.1 -DVERSION=1.1 -P make_batch_man.cmake

execute_process(COMMAND ${BATCH} --help OUTPUT_VARIABLE overview RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BATCH} --help failed (${status})")
endif()

# roff takes a leading dot or quote as a request and a backslash as an escape.
function(roff_lines text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

roff_lines("${overview}" overview)
set(page ".TH TORVIK-BATCH 1 \"\" \"Torvik ${VERSION}\" \"User Commands\"
.SH NAME
torvik-batch \\- ROC analysis of diagnostic test data from the command line
.SH SYNOPSIS
.nf
${overview}.fi
.SH DESCRIPTION
.B torvik-batch
does from the command line what the desktop program
.BR torvik (1)
does: it reads a delimited data file as Torvik reads it and writes the reports,
graphs and JSON results of an analysis or a comparison of ROC areas, the
structure Torvik finds in a file, or the file in the form Torvik saves it
(a file named .pdf is printed into it).
.SH COMMANDS
")
# Each command without its arguments prints its own usage (status 2).
foreach(command inspect analyze compare convert)
  execute_process(COMMAND ${BATCH} ${command} OUTPUT_VARIABLE ignored ERROR_VARIABLE usage)
  string(FIND "${usage}" "usage:" start)  # after the complaint that comes first
  if(start LESS 0)
    message(FATAL_ERROR "${BATCH} ${command} printed no usage")
  endif()
  string(SUBSTRING "${usage}" ${start} -1 usage)
  roff_lines("${usage}" usage)
  string(APPEND page ".SS ${command}\n.nf\n${usage}.fi\n")
endforeach()
string(APPEND page ".SH EXIT STATUS
.TP
0
The command did what it was asked.
.TP
1
It failed; standard error says why.
.TP
2
The command line was wrong; the usage follows on standard error.
.SH SEE ALSO
.BR torvik (1)
")
file(WRITE ${OUT} "${page}")
