// Tests for driver/match_state: see the test bodies.
