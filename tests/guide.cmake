# The guide along the aim: its length against the level roll the step plays,
# its bounce against the step's own at a wall, and the trail it keeps.
wp_unit_test(test_shot_guide shot_guide_test.cpp)
