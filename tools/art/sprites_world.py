def generate(emit):
    pass
