// Tests for strategies/reactive: see the test bodies.
