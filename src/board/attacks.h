// Rules tests on a Board: is a king attacked (and by what kind), does a move
// uncover an attack, does a piece attack the enemy king, has a side any legal
// move, may it castle. Trials change the Board and restore it before returning.
#pragma once
#include "board/board.h"

// Kind (1..6) of the first attacker of `side`'s king found, 0 when not attacked.
int in_check(const Board &b, int side);
// 1 when every square strictly between the two squares is empty.
int line_clear(const Board &b, int f1, int r1, int f2, int r2, int diagonal);
// Kind (2, 4 or 5) of an enemy slider that attacks `side`'s king through the
// from square once its piece has gone to the to square, else 0. Works whether
// or not the move has been played on the Board.
int discovered_attack(const Board &b, int side, int from_file, int from_row, int to_file, int to_row);
// 1 when the piece on the square attacks the king of the other colour.
int attacks_king(const Board &b, int file, int row);
// 1 when `side` has no legal move. check_kind 1 or 3 limits the trials of
// pieces other than the king to captures of that kind; ep_file/ep_row name
// the square a pawn just passed over with a double step, or -1, -1.
int no_legal_move(int side, Board &b, int check_kind, int ep_file, int ep_row);
// 1 when castling of `kind` (1 king side, else queen side) is allowed,
// 0 when not, -1 for a side other than 1 or 2.
int can_castle(int side, int kind, Board &b, int king_side_right, int queen_side_right);
// The rights and the squares castling of `kind` needs (king and rook at
// home, the squares between empty), without the attack tests: 1 or 0.
int castle_path_ready(int side, int kind, const Board &b, int king_side_right, int queen_side_right);
// The same for a side (1 or 2) that the caller knows is not in check: the
// king's own square is not tested again.
int can_castle_out_of_check(int side, int kind, Board &b, int king_side_right, int queen_side_right);
