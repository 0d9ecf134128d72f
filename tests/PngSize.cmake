# Fails unless the PNG file PNG is WIDTH x HEIGHT pixels (read from its header).
# cmake -DPNG=file.png -DWIDTH=1080 -DHEIGHT=1920 -P tests/PngSize.cmake
file(READ "${PNG}" header OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${header}" 0 8 w)
string(SUBSTRING "${header}" 8 8 h)
math(EXPR w "0x${w}")
math(EXPR h "0x${h}")
if(NOT w EQUAL WIDTH OR NOT h EQUAL HEIGHT)
  message(FATAL_ERROR "${PNG} is ${w}x${h}, expected ${WIDTH}x${HEIGHT}")
endif()
message(STATUS "${PNG} is ${w}x${h}")
