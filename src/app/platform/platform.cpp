// windowing layer
