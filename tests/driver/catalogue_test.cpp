// Tests for driver/catalogue: see the test bodies.
