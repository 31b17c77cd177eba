#pragma once
// The station dialogue (F8): the ground station's name, latitude, longitude, elevation and
// hours from GMT asked line by line on the text screen, each question showing the value a bare
// Enter keeps, and the answers written to "nest.dat" unless the user says N.

#include "platform/graphics/colors.h"

#include <cstddef>
#include <string>
#include <string_view>

// The box at the top of the dialogue, in code page 437's box-drawing characters (double lines
// across, single lines down): 79 columns wide and three lines high, after a line end.
inline constexpr std::string_view BANNER_TITLE = "Tarvik:  GROUND STATION UPDATE PROGRAM";
std::string station_banner();

inline constexpr const char* NAME_QUESTION_FORMAT = "\n\nStation Name:  (<CR> = %25s)  ==>  ";
inline constexpr const char* LATITUDE_QUESTION_FORMAT
    = "Station Latitude (DD.dd):     (<CR> =%7.2f deg)  ==>  ";
inline constexpr const char* LONGITUDE_QUESTION_FORMAT
    = "Station Longitude (DD.DD):    (<CR> =%7.2f deg)  ==>  ";
inline constexpr const char* ELEVATION_QUESTION_FORMAT
    = "Station Elevation (msl):      (<CR> =%7.2f m  )  ==>  ";
// Written once just before the hours question: the hours count westward, behind GMT.
inline constexpr std::string_view HOURS_DIRECTION_LINE
    = "Hours BEHIND GMT:  5 = US east coast (GMT-5),  -1 = central Europe (GMT+1)\n";
inline constexpr const char* HOURS_QUESTION_FORMAT
    = "Hours from GMT:  (-12 - +12)  (<CR> = %3d    hrs)  ==>  ";
inline constexpr std::string_view SAVE_QUESTION
    = "\n\n Would you like to make these changes permanent?  ( Y/N, <CR> = Y)  ";
inline constexpr std::string_view LEAVING_UNCHANGED_MESSAGE = "\n\a Leaving NEST.DAT unchanged...";

// The dialogue's colours on the text screen.
inline constexpr int DIALOG_TEXT_COLOR = YELLOW;
inline constexpr int DIALOG_BACKGROUND_COLOR = BLACK;

// How much of a typed line is kept; further typing is ignored.
inline constexpr std::size_t NAME_ANSWER_CHARS = 49;
inline constexpr std::size_t NUMBER_ANSWER_CHARS = 19;
inline constexpr std::size_t SAVE_ANSWER_CHARS = 2;

// The ranges an answer must lie in, ends included.
inline constexpr double LATITUDE_LIMIT_DEG = 90.0;
inline constexpr double LONGITUDE_LIMIT_DEG = 180.0;
inline constexpr long MAX_ELEVATION_M = 32767; // the file's elevation is a 16-bit integer
inline constexpr long HOURS_LIMIT = 12;

// Runs the dialogue in text mode: reads the file's values as defaults (load_station_form),
// clears the screen to yellow on black, shows the banner and the questions, takes the answers
// into StationForm and the ground station, and writes the file (save_station) unless the last
// answer is N or n alone; clears the screen at the end. The caller loads the station again.
// A latitude, longitude or elevation out of range beeps and asks again; hours out of range ask
// again without a beep; text that is no number reads as 0. The hours offered are the file's
// own (its standard time's), and a bare Enter there writes the file's time-zone setting back
// as it was; typed hours write "TZ=xxx" and the hours.
void run_station_dialogue();
