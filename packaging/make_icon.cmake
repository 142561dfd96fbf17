# Writes the application icon (SVG): the player's ship from the game's art on a night-sky
# tile. Run at build time: cmake -DSHIP=<ship.svg> -DOUT=<icon.svg> -P make_icon.cmake
file(READ ${SHIP} ship)
string(REGEX REPLACE "<\\?xml[^>]*\\?>" "" ship "${ship}")
string(STRIP "${ship}" ship)
file(WRITE ${OUT} "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\
<defs><linearGradient id=\"sky\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">\
<stop offset=\"0\" stop-color=\"#1d2b6b\"/><stop offset=\"1\" stop-color=\"#0b1030\"/></linearGradient></defs>\
<rect x=\"4\" y=\"4\" width=\"120\" height=\"120\" rx=\"24\" fill=\"url(#sky)\"/>\
<circle cx=\"24\" cy=\"28\" r=\"2\" fill=\"#ffffff\"/><circle cx=\"102\" cy=\"22\" r=\"2.5\" fill=\"#9ff0ff\"/>\
<circle cx=\"98\" cy=\"96\" r=\"1.6\" fill=\"#ffffff\"/><circle cx=\"30\" cy=\"100\" r=\"1.4\" fill=\"#ffd84a\"/>\
<g transform=\"translate(16 12) scale(0.96)\">${ship}</g></svg>
")
