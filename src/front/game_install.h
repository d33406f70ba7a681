// Making a game read from a file the game in play. Loading a saved game and
// importing a PGN game both end here, so that the history, the castling
// rights kept beside it and the move number always agree, and take-backs
// after a load or an import work as after moves played at the prompt.
#pragma once
#include <string>

#include "files/saved_games.h"
#include "front/state.h"

// Checks `s` and its `count` plies with game_record_problem (files/saved_games.h)
// and returns the problem found, leaving the game and the history exactly as
// they were. When they pass, returns "" after making them the game in play:
// - `position` and `work_board` from s.squares; side_to_move, move_number,
//   castle (the rights now) and from_start from `s`;
// - history entries 0..count-1 from the plies, as store_move writes them
//   (squares, castling kind, en-passant mark, promotion, captured piece;
//   score 0); an empty ply 0 (from file -1, a set-up game with Black to move)
//   becomes the empty slot;
// - castle_before[i], the rights before ply i, by replaying the plies'
//   effect on the rights (rights_after): a right no ply touches is s.castle's
//   throughout; a right some ply ends was held before that ply when the game
//   began at the initial position (from_start 1), and in a set-up game (whose
//   first rights no file keeps) when its king and rook stood on their home
//   squares in the position before the plies (found by taking them back).
// - first_ply and start_halfmoves from `loaded`; when it knows the rights at
//   its first ply (an import), those are the rights before that ply.
// Settings are the caller's: load copies them from the file, import resets them.
std::string install_game(GameState &g, const LoadedGame &loaded);
