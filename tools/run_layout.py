"""The street's measures, shared by the run scene's modules and the scenery."""

LANE = 2.2             # DistSwipe: the side lanes lie at x = -LANE and +LANE
BLOCK_LEN = 30.0       # every block is this long (its root's z scale)
ROAD_HALF = 3.7        # the road spans x = -ROAD_HALF .. +ROAD_HALF, its top at y = 0
LANES = [-LANE, 0.0, LANE]
ROAD_OVERLAP = 0.06    # how far each block's road reaches into its neighbours' (0.03 each end)
