# Writes the game's places on the screen, read from its own headers: the buttons' rectangles
# and where the battlefield's fixed pieces are drawn.
#   cmake -DSOURCE_DIR=<source tree> -DOUTPUT_DIR=<folder> -P ScreenPlaces.cmake
# OUTPUT_DIR/screen_places.sh (sourced by the shell tests) and OUTPUT_DIR/screen_places.json
# (read by the browser tests and by tools/art/make_art.py, which draws the pictures around the
# same places) give each button's rectangle, bounds inclusive as the game tests a release, and
# its middle, where the tests click. The title menu's and the end screen's buttons are the
# `inline constexpr ScreenButton NAME{left, right, top, bottom};` of their headers; the buy
# buttons are the rows of BUY_BUTTONS in app/Recruitment.h, named BUY_<KIND>_BUTTON. The places
# are the `inline constexpr int NAME = value;` of render/HudPlaces.h (where the money, the bases'
# hit points, the time and the reserve row are drawn), under their own names: the tests' screen
# regions and the art's plates are set around them. The intro's times (screens/IntroSequence.h,
# with the pace's flips a second) let the tests time it. A button, a place or a time that is not
# found stops the build: a test must never click where a button used to be, nor look where a
# number used to be drawn.
cmake_minimum_required(VERSION 3.20)

# The buttons the tests click, by the header that holds them.
set(SCREEN_BUTTONS
  "screens/MenuScreen.h" "MENU_PLAY_BUTTON,MENU_CREDITS_BUTTON,MENU_BACK_BUTTON"
  "screens/EndScreen.h" "END_REPLAY_BUTTON,END_QUIT_BUTTON")
set(BUY_HEADER "app/Recruitment.h")
set(BUY_KINDS CURTO LONGO SUPORTE)
# The places the tests look at and the art is drawn around, and their header.
set(PLACES_HEADER "render/HudPlaces.h")
set(PLACES MONEY_X MONEY_Y PLAYER_BASE_X ENEMY_BASE_X BASE_Y TIME_X TIME_Y
  RESERVE_HEAD_X RESERVE_STEP RESERVE_Y RESERVE_LABEL_DX RESERVE_LABEL_Y)

# The intro's times and the pace's flips a second, and their headers.
set(INTRO_HEADER "screens/IntroSequence.h")
set(PACE_HEADER "pacing/FlipPace.h")

set(space "[ \t\r\n]*")
set(number "${space}([0-9]+)${space}")
set(rectangle "{${number},${number},${number},${number}}")

set(names "")
# add_button NAME LEFT RIGHT TOP BOTTOM
macro(add_button name left right top bottom)
  list(APPEND names ${name})
  set(${name}_left ${left})
  set(${name}_right ${right})
  set(${name}_top ${top})
  set(${name}_bottom ${bottom})
  math(EXPR ${name}_x "(${left} + ${right}) / 2")
  math(EXPR ${name}_y "(${top} + ${bottom}) / 2")
endmacro()

function(read_header header out)
  if(NOT EXISTS "${SOURCE_DIR}/${header}")
    message(FATAL_ERROR "ScreenPlaces: ${header} is missing")
  endif()
  file(READ "${SOURCE_DIR}/${header}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

list(LENGTH SCREEN_BUTTONS count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET SCREEN_BUTTONS ${i} header)
  list(GET SCREEN_BUTTONS ${j} wanted)
  string(REPLACE "," ";" wanted "${wanted}")
  read_header("${header}" text)
  foreach(name IN LISTS wanted)
    if(NOT text MATCHES "inline constexpr ScreenButton ${name}${space}${rectangle}${space};")
      message(FATAL_ERROR "ScreenPlaces: ${header} has no `inline constexpr ScreenButton ${name}{left, right, top, bottom};`, which the tests click")
    endif()
    add_button(${name} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
  endforeach()
endforeach()

read_header("${BUY_HEADER}" text)
if(NOT text MATCHES "inline constexpr BuyButton BUY_BUTTONS\\[\\]${space}=${space}{([^;]*)}${space};")
  message(FATAL_ERROR "ScreenPlaces: ${BUY_HEADER} has no `inline constexpr BuyButton BUY_BUTTONS[] = {...};`, which the tests click")
endif()
set(table "${CMAKE_MATCH_1}")
foreach(kind IN LISTS BUY_KINDS)
  if(NOT table MATCHES "{${space}KIND_${kind}${space},${space}${rectangle}${space}}")
    message(FATAL_ERROR "ScreenPlaces: BUY_BUTTONS in ${BUY_HEADER} has no row {KIND_${kind}, {left, right, top, bottom}}, which the tests click")
  endif()
  add_button(BUY_${kind}_BUTTON ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
endforeach()

read_header("${PLACES_HEADER}" text)
foreach(name IN LISTS PLACES)
  if(NOT text MATCHES "inline constexpr int ${name}${space}=${space}([0-9]+)${space};")
    message(FATAL_ERROR "ScreenPlaces: ${PLACES_HEADER} has no `inline constexpr int ${name} = value;`, where the tests look and the art is drawn")
  endif()
  set(place_${name} ${CMAKE_MATCH_1})
endforeach()

# The intro: from the first step of its first fade (the strip left of INTRO_FRAME_X turns black)
# to the title menu it takes INTRO_TITLE_REST seconds and one flip a fade step, FADE_STEPS of
# them: two fades out and one in, each of 255 / step + 1 flips (screens/IntroSequence.h).
read_header("${INTRO_HEADER}" text)
foreach(name INTRO_FADE_OUT_STEP INTRO_FADE_IN_STEP INTRO_FRAME_X)
  if(NOT text MATCHES "inline constexpr int ${name}${space}=${space}([0-9]+)${space};")
    message(FATAL_ERROR "ScreenPlaces: ${INTRO_HEADER} has no `inline constexpr int ${name} = value;`, which times the intro")
  endif()
  set(${name} ${CMAKE_MATCH_1})
endforeach()
if(NOT text MATCHES "inline constexpr double INTRO_TITLE_REST${space}=${space}([0-9]+(\\.[0-9]+)?)${space};")
  message(FATAL_ERROR "ScreenPlaces: ${INTRO_HEADER} has no `inline constexpr double INTRO_TITLE_REST = seconds;`, which times the intro")
endif()
set(INTRO_TITLE_REST ${CMAKE_MATCH_1})
math(EXPR INTRO_FADE_STEPS "2 * (255 / ${INTRO_FADE_OUT_STEP} + 1) + 255 / ${INTRO_FADE_IN_STEP} + 1")
read_header("${PACE_HEADER}" text)
if(NOT text MATCHES "static constexpr PaceTime FLIPS_PER_SECOND${space}=${space}([0-9]+)${space};")
  message(FATAL_ERROR "ScreenPlaces: ${PACE_HEADER} has no `static constexpr PaceTime FLIPS_PER_SECOND = value;`, which times the intro")
endif()
set(FLIPS_PER_SECOND ${CMAKE_MATCH_1})

set(from "made from the game's headers by cmake/ScreenPlaces.cmake; do not edit")
set(shell "# The game's buttons and the battlefield's places, ${from}.
# For each button NAME: NAME_LEFT, NAME_RIGHT, NAME_TOP and NAME_BOTTOM, window pixels with
# every bound inclusive, and NAME_X, NAME_Y, its middle. Each place under its name in
# render/HudPlaces.h.
")
set(json "")
foreach(name IN LISTS names)
  string(APPEND shell "${name}_LEFT=${${name}_left} ${name}_RIGHT=${${name}_right} ${name}_TOP=${${name}_top} ${name}_BOTTOM=${${name}_bottom} ${name}_X=${${name}_x} ${name}_Y=${${name}_y}\n")
  if(json)
    string(APPEND json ",\n")
  endif()
  string(APPEND json "    \"${name}\": {\"left\": ${${name}_left}, \"right\": ${${name}_right}, \"top\": ${${name}_top}, \"bottom\": ${${name}_bottom}, \"x\": ${${name}_x}, \"y\": ${${name}_y}}")
endforeach()
set(places "")
string(APPEND shell "# The intro's times: its title's rest in seconds, its fade steps, the pace's flips a second, and
# where its animation frames stand.
INTRO_TITLE_REST=${INTRO_TITLE_REST} INTRO_FADE_STEPS=${INTRO_FADE_STEPS} FLIPS_PER_SECOND=${FLIPS_PER_SECOND} INTRO_FRAME_X=${INTRO_FRAME_X}
")
foreach(name IN LISTS PLACES)
  string(APPEND shell "${name}=${place_${name}}\n")
  if(places)
    string(APPEND places ",\n")
  endif()
  string(APPEND places "    \"${name}\": ${place_${name}}")
endforeach()
# JSON has no comments: a member beside the buttons says where they come from.
set(json "{
  \"about\": \"The game's buttons and the battlefield's places, ${from}. Each button: left, right, top, bottom, window pixels with every bound inclusive, and x, y, its middle. Each place: its value under its name in render/HudPlaces.h.\",
  \"buttons\": {
${json}
  },
  \"places\": {
${places}
  },
  \"intro\": {\"INTRO_TITLE_REST\": ${INTRO_TITLE_REST}, \"INTRO_FADE_STEPS\": ${INTRO_FADE_STEPS}, \"FLIPS_PER_SECOND\": ${FLIPS_PER_SECOND}, \"INTRO_FRAME_X\": ${INTRO_FRAME_X}}
}
")

file(WRITE "${OUTPUT_DIR}/screen_places.sh" "${shell}")
file(WRITE "${OUTPUT_DIR}/screen_places.json" "${json}")
