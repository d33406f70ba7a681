// "export": the moves played so far as bare PGN move text in the games
// folder, in coordinate form with a hyphen (e2-e4), ending with "*".
#pragma once
#include <string>

// The file text for the game at `move_number` with `side_to_move`, from the
// game history: four moves on the first line, five on each further one,
// every item followed by a blank, then a line end and "*". A game that began
// with Black to move (history slot 0 empty) starts "1... e7-e5 ".
std::string pgn_export_text(int move_number, int side_to_move);

// Lists the games folder's PGN files, asks for the name, writes the file.
void export_pgn(int move_number, int side_to_move);
