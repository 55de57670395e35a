// Tests for strategies/probabilistic: see the test bodies.
