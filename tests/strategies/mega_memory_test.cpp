// Tests for strategies/mega_memory: see the test bodies.
