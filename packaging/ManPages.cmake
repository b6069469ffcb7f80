# Writes the man pages shoreline(1) and shoreline-cli(1) from the programs' own --help, so that
# they list every command and option of the build they come with.
# Inputs: CLI (shoreline-cli), APP (shoreline; empty without the desktop app), OUT_DIR, VERSION, DATE.

# Text as roff lines: backslashes escaped, a leading dot or quote kept literal.
function(to_roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(help_of program out)
  execute_process(COMMAND ${program} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} ${ARGN} --help failed (${status})")
  endif()
  string(REGEX REPLACE "\n+$" "" text "${text}")
  to_roff("${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(files_section ".SH FILES
Portable (the program's folder is writable and holds no installation, such as a build folder or
an unpacked archive): tilesets, the generation cache and the maps live in the program's folder.
.PP
Installed: tilesets are read from
.I $XDG_DATA_HOME/shoreline/tilesets
(made at the first start; changed and new tileset files are saved there) and from
.IR PREFIX/share/shoreline/tilesets ;
the generation cache lives in
.I $XDG_CACHE_HOME/shoreline
while a run lasts. The desktop app saves maps into its maps folder setting (start:
.IR \"$XDG_DOCUMENTS_DIR/M.A.X.\\ maps\" ,
else
.IR \"~/M.A.X.\\ maps\" )
and keeps its settings in
.IR $XDG_CONFIG_HOME/shoreline/shoreline.conf .
A replaced file goes to the user's trash, or stays beside the new one as NAME.bak.
")

# shoreline-cli(1): the overview, then every command's help.
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE overview RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLI} --help failed")
endif()
string(REGEX REPLACE "^.*\nCommands:\n" "" command_lines "${overview}")
string(REGEX MATCHALL "(^|\n)  [a-z][a-z-]*" commands "${command_lines}")
set(sections "")
foreach(command ${commands})
  string(STRIP "${command}" command)
  help_of(${CLI} help ${command})
  string(APPEND sections ".SS ${command}\n.nf\n${help}\n.fi\n")
endforeach()
help_of(${CLI} overview)
file(WRITE "${OUT_DIR}/shoreline-cli.1" ".TH SHORELINE\\-CLI 1 \"${DATE}\" \"shoreline ${VERSION}\" \"User Commands\"
.SH NAME
shoreline\\-cli \\- generate, convert and inspect M.A.X. maps on the command line
.SH SYNOPSIS
.B shoreline\\-cli
.I COMMAND
.RI [ OPTIONS ]
.br
.B shoreline\\-cli
.B \\-\\-version
.SH DESCRIPTION
The command\\-line front end of Shoreline, without Qt: it compiles random maps for the game
M.A.X., shows what a map file holds, draws it, splits it into its parts and lists tilesets.
Files are written into the current folder unless
.B \\-o
names another. Results go to standard output, messages to standard error.
.PP
.nf
${overview}
.fi
.SH COMMANDS
${sections}.SH EXIT STATUS
0 on success, 1 for a rejected input or an output that cannot be written (the message names
the file), 2 for an unknown or out\\-of\\-range option; a compilation stopped by a signal exits
with 128 plus the signal's number.
${files_section}.SH SEE ALSO
.BR shoreline (1)
")

# shoreline(1): the desktop app.
if(APP)
  help_of(${APP} usage)
  file(WRITE "${OUT_DIR}/shoreline.1" ".TH SHORELINE 1 \"${DATE}\" \"shoreline ${VERSION}\" \"User Commands\"
.SH NAME
shoreline \\- generate, convert, view and edit maps for the game M.A.X.
.SH SYNOPSIS
.B shoreline
.RI [ OPTIONS ]
.RI [ MAP.wrl ]
.SH DESCRIPTION
The Qt desktop app of Shoreline. Its pages generate random maps with a live preview and
compile them into map files, convert maps into their parts, show them with their passability,
and edit tilesets and obstacles. With
.I MAP.wrl
that map is loaded and shown in the viewer. Without a display it says so and exits with 1;
.BR shoreline\\-cli (1)
does the same jobs without a window.
.SH OPTIONS
.nf
${usage}
.fi
${files_section}.SH SEE ALSO
.BR shoreline\\-cli (1)
")
endif()
