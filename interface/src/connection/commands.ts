import { invoke } from '@/ipc/bridge';
import type { Profile, ProfileInput, SessionStatus } from './types';

export const listProfiles = () => invoke<Profile[]>('list_profiles', {});

export const createProfile = (input: ProfileInput) => invoke<Profile>('create_profile', { input });

export const updateProfile = (id: string, input: ProfileInput) => invoke<Profile>('update_profile', { id, input });

export const deleteProfile = (id: string) => invoke<null>('delete_profile', { id });

export const connect = (profileId: string) => invoke<SessionStatus>('connect', { profileId });

export const authenticate = (profileId: string, password: string, otp: string | null) =>
  invoke<SessionStatus>('authenticate', { profileId, password, otp });

export const disconnect = () => invoke<null>('disconnect', {});

export const signOut = () => invoke<null>('sign_out', {});
