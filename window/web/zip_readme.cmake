# Writes the README of the page's zip: the way to serve the folder first, then
# the page's own documentation (docs/web.md) under its title.
#   cmake -DPAGE_DOC=docs/web.md -DOUT=zip-notes/README.md -P zip_readme.cmake
file(READ ${PAGE_DOC} text)
set(title "# Pelmor in a browser\n")
string(FIND "${text}" "${title}" start)
if(NOT start EQUAL 0)
  message(FATAL_ERROR "${PAGE_DOC} does not begin with the title \"Pelmor in a browser\"")
endif()
string(LENGTH "${title}" length)
string(SUBSTRING "${text}" ${length} -1 body)
file(WRITE ${OUT} "${title}
This folder is the whole page. Serve it with any static web server (for example
`python3 -m http.server` run in it) and open the address the server prints;
opened as a file it does not run. The license is in LICENSE.

What follows is the page's documentation from the program's source tree
(docs/web.md), where its commands are run.
${body}")
