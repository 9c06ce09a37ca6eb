# Turns the Markdown file INPUT into the web page OUTPUT, with the converter CMARK and the frame TEMPLATE.

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMARK} --extension table ${INPUT} OUTPUT_VARIABLE BODY COMMAND_ERROR_IS_FATAL ANY)

# Links between the guide's pages follow them. The developers' documents are not shipped, so a link to one becomes text.
string(REGEX REPLACE "href=\"([A-Za-z_-]+)\\.md" "href=\"\\1.html" BODY "${BODY}")
string(REPLACE "href=\"README.html" "href=\"index.html" BODY "${BODY}")
string(REGEX REPLACE "<a href=\"\\.\\./[^\"]*\">([^<]*(<code>[^<]*</code>)?)</a>" "\\1" BODY "${BODY}")

# Headings get the anchors that Markdown viewers give them.
string(REGEX MATCHALL "<h[23]>[^<;]*" headings "${BODY}")
foreach(heading IN LISTS headings)
    string(SUBSTRING "${heading}" 0 3 tag)
    string(SUBSTRING "${heading}" 4 -1 text)
    string(TOLOWER "${text}" anchor)
    string(REGEX REPLACE "[^a-z0-9 -]" "" anchor "${anchor}")
    string(REPLACE " " "-" anchor "${anchor}")
    string(REPLACE "${heading}<" "${tag} id=\"${anchor}\">${text}<" BODY "${BODY}")
endforeach()

string(REGEX MATCH "<h1>([^<]*)" title "${BODY}")
set(TITLE "${CMAKE_MATCH_1}")
file(READ ${TEMPLATE} page)
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${OUTPUT} "${page}")
