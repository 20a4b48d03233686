# The round's words for the player: the total against par, the hole's name
# and who has the honour, the score text naming the player.
wp_unit_test(test_round_words round_words_test.cpp)
