// Tests for driver/game_loop: see the test bodies.
