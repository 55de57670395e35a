// Tests for console/random_draws: see the test bodies.
